#pragma once
// The environment variables the program sets for the libraries it runs on (the toolkit, the
// web engine), and the environment of the programs it starts, which stays the user's.
//
// The C library keeps the environment in one table that getenv reads without a lock; changed
// while another thread reads it (fontconfig, the movie player's threads, the bus library), it
// can be read after it was freed. So the program sets its variables at its start, before its
// first thread, and never after.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Sets NAME to VALUE, or removes it where there is no value, for this program and its
// libraries; the programs it starts get the user's own value back.
void SetOwnVariable(const char* name, const std::optional<std::string>& value);

// What a program started from here runs with: the environment as it is now, with every
// variable set through SetOwnVariable back at the user's value (or absent, as the user had
// it). Entries are "NAME=value".
std::vector<std::string> StartedProgramsEnvironment();

// The name of an entry of the environment ("NAME=value", or a bare "NAME").
std::string_view VariableName(const char* entry);
