// Starting programs and the facts about the running one that a launcher needs.
#pragma once

#include <string>
#include <vector>

namespace kvp {

// Starts the program at path with the argument vector (argument 0 included) and this process's
// environment. Answers the new process id, or -1 with an error text when it could not be started.
int StartProgram(const std::string& path, const std::vector<std::string>& arguments, std::string* error = nullptr);

// The id of the process that started this one; 0 when it has gone and this process was handed to init.
int ParentProcessId();

// The full path of the running program; empty when it cannot be read.
std::string OwnProgramPath();

} // namespace kvp
