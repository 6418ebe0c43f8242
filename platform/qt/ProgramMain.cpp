// The process's entry of a shipped program: its run on the Qt backend, and nothing more.
#include "QtMain.h"

int main(int argc, char** argv) {
    return RunQtProgram(ProgramEntry(), argc, argv);
}
