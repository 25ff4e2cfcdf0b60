#pragma once
// A simple motion model of the drive, advanced in real time.
//
// Positions are in steps; a speed of R rpm moves R x 200 x subdivision / 60 steps per second (200 full
// steps per revolution). The axis has three simulated switches, in mechanical coordinates (steps from
// where the drive was switched on):
//   - the zero switch, active at and below zeroSwitch (default -1600);
//   - the bottom (DW) limit switch at -travel and the top (UP) limit switch at +travel (default
//     1 000 000): a move that reaches one stops there with run state 0x70 (bottom) or 0x60 (top).
// Homing (2000 := 1) runs in the negative direction at the homing speed until the zero switch is
// active, then sets the position to 0 there. When homing starts with the zero switch already active it
// first moves up to the switch-off steps in the positive direction; if the switch is still active
// then, homing ends with 0x11. More than the homing maximum steps without reaching the switch ends with
// 0x10. Reported positions are mechanical positions minus the zero offset found by the last homing.

#include <cstdint>

namespace vexlor::sim {

constexpr std::uint16_t kStateIdle = 0x00;
constexpr std::uint16_t kStateRunning = 0x01;
constexpr std::uint16_t kStateHoming = 0x08;
constexpr std::uint16_t kStateZeroNotFound = 0x10;
constexpr std::uint16_t kStateSwitchStuck = 0x11;
constexpr std::uint16_t kStateTopCollision = 0x60;
constexpr std::uint16_t kStateBottomCollision = 0x70;
constexpr std::uint16_t kStateStall = 0x80;

struct AxisLayout {
    double zeroSwitch = -1600;
    double travel = 1000000;
};

// The configuration values the model reads at every step.
struct MotionSettings {
    int subdivision = 16;
    std::int32_t homingMaxSteps = 200000;
    std::int32_t switchOffSteps = 3200;
    float homingRpm = 60.0f;
};

class MotionModel {
  public:
    MotionModel(AxisLayout layout, float runRpm) : layout_(layout), moveRpm_(runRpm) {}

    // Advances the model by seconds of real time.
    void Advance(double seconds, const MotionSettings &settings);

    void Home(const MotionSettings &settings);
    void Stop(); // ends any motion and any error state: idle, target := position
    void MoveTo(std::int32_t target);
    void MoveBy(std::int64_t steps);
    void SetSpeed(float rpm) { moveRpm_ = rpm; }
    // Forces a run-state word (a fault switch); motion stops. Stop or the next motion command clears it.
    void ForceState(std::uint16_t state);

    std::int32_t Position() const;
    std::int32_t Target() const { return target_; }
    std::uint16_t State() const { return state_; }
    // The speed of the motion under way: the homing speed while homing, else the move speed.
    float TargetRpm(const MotionSettings &settings) const;

  private:
    enum class Homing { None, Release, Search };
    double Mechanical(std::int32_t reported) const { return static_cast<double>(reported) + offset_; }
    void AdvanceMove(double steps);
    void AdvanceHoming(double steps, const MotionSettings &settings);
    bool HitLimit(double direction); // direction: sign of the motion

    AxisLayout layout_;
    float moveRpm_;
    double mech_ = 0;   // mechanical position
    double offset_ = 0; // mechanical position of reported 0
    std::int32_t target_ = 0;
    std::uint16_t state_ = kStateIdle;
    Homing homing_ = Homing::None;
    double homingTravel_ = 0; // steps moved in the current homing phase
};

} // namespace vexlor::sim
