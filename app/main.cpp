/*
 * Answers the command line first; the window application runs only when that returns no status.
 */
#include "app/command_line.h"
#include "app/vexlor_tool_app.h"

#include <cstdio>

int main(int argc, char **argv) {
    if (const auto status = vexlor::app::AnswerCommandLine(argc, argv, stdout, stderr))
        return *status;
    vexlor::app::CMyVexlorToolApp app;
    return app.Run(argc, argv);
}
