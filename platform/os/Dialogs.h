#pragma once
// Message boxes with the system's styles and answers.
#include "Types.h"

#include <memory>

constexpr unsigned MB_OK = 0x00, MB_OKCANCEL = 0x01, MB_ABORTRETRYIGNORE = 0x02,
                   MB_YESNOCANCEL = 0x03, MB_YESNO = 0x04, MB_RETRYCANCEL = 0x05;
constexpr unsigned MB_ICONHAND = 0x10, MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20,
                   MB_ICONEXCLAMATION = 0x30, MB_ICONWARNING = 0x30, MB_ICONASTERISK = 0x40,
                   MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7;

class IDialogs {
  public:
    virtual ~IDialogs() = default;
    // Shows the box, waits for the answer (dispatching the program's messages meanwhile)
    // and returns it. Texts are Windows-1252; a carriage return breaks a line.
    virtual int MessageBox(const AnsiString& text, const AnsiString& caption, unsigned flags) = 0;
};

// The system's message boxes (System.h).
IDialogs& DialogsService();
