#pragma once
// The application object: runs the main window modally; the program ends when it closes.

#include "ui/application.h"

namespace vexlor::app {

class CMyVexlorToolApp : public ui::Application {
  public:
    bool InitInstance() override;
};

} // namespace vexlor::app
