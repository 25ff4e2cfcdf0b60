#include "app/vexlor_tool_app.h"

int main(int argc, char **argv) {
    vexlor::app::CMyVexlorToolApp app;
    return app.Run(argc, argv);
}
