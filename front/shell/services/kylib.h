#pragma once
// The front-end's shared services: where the content lies on the CD, waiting while
// messages are dispatched, sounds, handing files to the browser, the mail client and the
// shell, and the background form through which the screens switch.
#include "Forms.h"
#include "Types.h"
#include "kyfiles.h"

// The background window's contract with the screens.
class TBackForm : public TForm {
  public:
    using TForm::TForm;
    virtual void ShowMainScreen() = 0;
    virtual void ShowViewerScreen() = 0;
};

// The background window once it has been created; null before. Callers test it.
extern TBackForm* BackForm;

// Content directories, each ending in "\", fixed from InitContentDirs to exit.
extern AnsiString RootDir, BmpDir, SndDir, EmangaDir, WebsDir, ArtDir, SamDir, JaponesDir;

// Works out the content root from the command line: the first argument's first character
// is the drive letter; without arguments, the program's folder.
void InitContentDirs();

// Where the program reads one of the screens' files (after InitContentDirs).
AnsiString ScreenFilePath(const kyfiles::TScreenFile& file);

// Waits Ms milliseconds while the program's messages keep being dispatched (at least one
// pass, even for Ms <= 0). Sleeps on the queue between passes instead of spinning.
void DelayWithMessages(int Ms);

// Plays SndDir + Name, waiting for its end when Wait; an empty name stops any sound.
void PlaySoundFile(const AnsiString& Name, bool Wait);
void StopSound();

// Opens a local file in the browser registered for ".htm"; true when it was started.
bool OpenInBrowser(const AnsiString& Path);
// Starts the mail client on the address with the CD's subject; true when it was started.
bool SendMail(const AnsiString& Address);
// Hands a file to the shell's default action; returns the shell's result code.
int ShellRun(const AnsiString& FileName, const AnsiString& Parameters, const AnsiString& Directory,
             int ShowCmd);
// The registered ".htm" open command, split into the program and its fixed arguments.
void FindBrowserCommand(AnsiString& Program, AnsiString& Arguments);
// S without its leading and trailing double quotes.
AnsiString StripQuotes(const AnsiString& S);
// S completed as a directory: a lone drive letter gets ":\", anything else a "\".
AnsiString AddPathDelimiter(const AnsiString& S);
