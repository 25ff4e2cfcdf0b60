#pragma once
// Icons by resource number, drawn by the layer itself.

namespace vexlor::ui {

// The application icon: a stylised stepper motor.
constexpr int kAppIconId = 128;

struct IconHandle {
    int id = 0; // 0: no icon
    explicit operator bool() const { return id != 0; }
};

// The icon with the given resource number, or an empty handle when there is none.
IconHandle LoadIcon(int resourceId);

} // namespace vexlor::ui
