#pragma once
// A registry whose keys and values the test sets (SetValue, AddKey, Clear); empty at first.
#include "Registry.h"

class FakeRegistry final : public TMemoryRegistry {};
