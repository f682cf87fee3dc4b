// The template of a theme actor class that the program carries for theme authors.
#pragma once

#include <string>

#include "core/string/KVString.h"

// The class text for the class name: the template's UTF-8 bytes, byte-order mark and CR LF line
// ends kept, with every "##class_name##" replaced. Empty when the program carries no template.
std::string LoadActorClassTemplate(const KVString& className);
