#pragma once
// Gives the Windows namespace back as the test found it: the drive map and the command line
// (and with it the current folder, which starts at the program's folder again).
#include "WinPath.h"

#include <vector>

class NamespaceGuard {
  public:
    NamespaceGuard() : drives_(DriveMap()), program_(ParamStr(0)) {
        for (int i = 1; i <= ParamCount(); ++i) arguments_.push_back(ParamStr(i));
    }
    ~NamespaceGuard() {
        DriveMap() = drives_;
        SetCommandLine(program_, arguments_);
    }
    NamespaceGuard(const NamespaceGuard&) = delete;
    NamespaceGuard& operator=(const NamespaceGuard&) = delete;

  private:
    TDriveMap drives_;
    AnsiString program_;
    std::vector<AnsiString> arguments_;
};
