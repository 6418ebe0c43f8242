// Starts the real kyrel, as a user would, in a folder of its own: tests that run side by side
// (ctest -j) or two checkouts on one machine never share a script, an output or a picture.
#pragma once

#include "Exceptions.h"
#include "Graphics.h"
#include "testing/Fixtures.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace e2e {

struct Outcome {
    int exitCode = -1;
    std::string output;
};

class Run {
  public:
    std::string File(const char* name) const { return dir_.Path(name); }

    // Runs kyrel with ARGS under `env ENV` (NAME=VALUE, or -u NAME to remove one); stdout and
    // stderr together are the outcome's output.
    Outcome Start(const std::string& args, const std::string& env) const {
        const std::string out = File("out.txt");
        const std::string command =
            "timeout 300 env " + env + " " KYREL_BINARY " " + args + " >" + out + " 2>&1";
        const int status = std::system(command.c_str());
        Outcome r;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.output = ReadHostFile(out);
        return r;
    }

    // Runs kyrel offscreen, without sound, on a SCREEN (width x height, 96 dpi), driven by the
    // script STEPS.
    Outcome Script(const std::string& steps, int width = 800, int height = 600,
                   const std::string& args = "") const {
        std::ofstream(File("screen.json"))
            << R"({"screens":[{"name":"kyrel","x":0,"y":0,"width":)" << width << R"(,"height":)"
            << height << R"(,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})";
        std::ofstream(File("script.txt")) << steps;
        return Start(args,
                     "-u DISPLAY QT_QPA_PLATFORM=offscreen:configfile=" + File("screen.json") +
                         " KYREL_AO=null KYREL_SCRIPT=" + File("script.txt"));
    }

  private:
    TempFolder dir_;
};

// A picture of the demo CD (FILE in its BMP folder) as the program shows it: read by the
// platform's own BMP reader. A null image, and a failure, when it does not read.
inline QImage CdPicture(const std::string& file) {
    const std::string path = std::string(KYREL_CD) + "/BMP/" + file;
    const std::string bytes = ReadHostFile(path);
    TBitmap bitmap;
    try {
        bitmap.LoadFromBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    } catch (const Exception& e) {
        ADD_FAILURE() << path << ": " << e.Message();
        return {};
    }
    return bitmap.Image();
}

} // namespace e2e
