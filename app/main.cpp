#include "app/command_line.h"
#include "app/vexlor_tool_app.h"

#include <cstdio>

int main(int argc, char **argv) {
    if (const auto status = vexlor::app::AnswerInformationOption(argc, argv, stdout))
        return *status;
    vexlor::app::CMyVexlorToolApp app;
    return app.Run(argc, argv);
}
