// Operating-system error numbers in the numbering the file layer reports (the Windows one).
#pragma once

namespace kvp {

// The error number a failed call with this errno reports; 0 for 0.
int SystemErrorFromErrno(int errnoValue);

// The same for the current errno.
int LastSystemError();

} // namespace kvp
