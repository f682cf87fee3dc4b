// The letter case pairs of the script's toUpperCase and toLowerCase: one code unit to one code
// unit, the same in every movie version. Letters whose other case is more than one unit (ß)
// or that have none keep their case.
#pragma once

char16_t ScriptUpperCase(char16_t c);
char16_t ScriptLowerCase(char16_t c);
