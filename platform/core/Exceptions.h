#pragma once
// The platform's exceptions. What reaches the application's standard handler is shown
// by its message in a message box, and the program goes on.
#include "Types.h"
#include <exception>

class Exception : public std::exception {
  public:
    explicit Exception(AnsiString message) : message_(std::move(message)) {}
    const AnsiString& Message() const { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

  private:
    AnsiString message_;
};

// A file that cannot be opened or created.
class EFOpenError : public Exception {
  public:
    using Exception::Exception;
};

// A file that cannot be created or written. A kind of EFOpenError, so that a handler for
// files that cannot be opened also sees it.
class EFCreateError : public EFOpenError {
  public:
    using EFOpenError::EFOpenError;
};

// A file that opened but does not hold what the reader expects (a picture that is not a BMP).
class EInvalidGraphic : public Exception {
  public:
    using Exception::Exception;
};
