// The test shell's witness: writes its working folder and each argument, every one ended by
// a NUL byte, to the file named by $ARGV_DUMP_OUT.
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv) {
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
