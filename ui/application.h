#pragma once
// The application object: prepares the window platform and calls InitInstance, which builds and runs
// the main dialog; the program ends when InitInstance returns.

namespace vexlor::ui {

class Application {
  public:
    virtual ~Application() = default;
    // Runs the program; the result is ignored (the program then ends).
    virtual bool InitInstance() = 0;
    // Sets up the platform with the command line, runs InitInstance, and returns the exit status (0).
    int Run(int argc, char **argv);
};

// The window platform for code that builds dialogs without an Application (tests). The first session
// of a process sets the platform up; it is torn down when that session ends.
class PlatformSession {
  public:
    PlatformSession();
    ~PlatformSession();
    PlatformSession(const PlatformSession &) = delete;
    PlatformSession &operator=(const PlatformSession &) = delete;

  private:
    bool owner_ = false;
};

} // namespace vexlor::ui
