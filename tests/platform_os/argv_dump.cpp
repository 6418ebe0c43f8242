// The test shell's witness: writes its working folder and each argument, every one ended by
// a NUL byte, to the file named by $ARGV_DUMP_OUT; and its environment, the same way, to the
// file named by $ARGV_DUMP_ENV_OUT where that is set.
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

extern char** environ;

int main(int argc, char** argv) {
    if (const char* envOut = std::getenv("ARGV_DUMP_ENV_OUT")) {
        std::FILE* f = std::fopen(envOut, "wb");
        if (!f) return 3;
        for (char** e = environ; *e; ++e) {
            std::fputs(*e, f);
            std::fputc(0, f);
        }
        if (std::fclose(f) != 0) return 4;
    }
    const char* out = std::getenv("ARGV_DUMP_OUT");
    if (!out) return 2;
    std::FILE* f = std::fopen(out, "wb");
    if (!f) return 3;
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) cwd[0] = 0;
    std::fputs(cwd, f);
    std::fputc(0, f);
    for (int i = 1; i < argc; ++i) {
        std::fputs(argv[i], f);
        std::fputc(0, f);
    }
    return std::fclose(f) == 0 ? 0 : 4;
}
