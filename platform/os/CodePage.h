#pragma once
// The system's ANSI code page, as the system reports it: the one that single-byte texts
// are meant in when nothing else is said.

// 1250 (Central European) when the locale's language is one written with that code page
// (Czech, Slovak, Polish, Hungarian, Slovene, Croatian, Bosnian, Romanian, Albanian, and
// Serbian in Latin letters), 1252 (Western European) otherwise. A value set with SetACP
// takes precedence.
unsigned GetACP();
// Makes GetACP answer the code page; 0 goes back to the locale's.
void SetACP(unsigned codePage);
