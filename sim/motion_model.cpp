/*
 * Moves a simulated axis by elapsed time. Advance turns seconds into steps and hands them to the
 * plain move or the homing sequence, chosen by the run state; in other states the axis stands
 * still. Home and MoveTo set up a motion and run it with 0 steps at once, so an outcome that needs
 * no travel shows immediately. The position is a double in mechanical coordinates, so fractions of
 * a step add up between calls and are rounded only when reported.
 */
#include "sim/motion_model.h"

#include <algorithm>
#include <cmath>

namespace vexlor::sim {
namespace {

// Steps that rpm moves in seconds; a speed that is not a positive finite number moves nothing, an
// infinite one everything.
double StepsIn(double seconds, float rpm, int subdivision) {
    const double speed = std::fabs(static_cast<double>(rpm));
    // The negated comparison also catches NaN, which a plain "speed <= 0" would let through.
    if (!(speed > 0) || !(seconds > 0))
        return 0;
    // With 60 rpm and subdivision 16 this gives 3200 steps for one second.
    const double steps = speed * 200.0 * std::max(subdivision, 1) / 60.0 * seconds;
    return std::isfinite(steps) ? steps : 1e18;
}

std::int32_t ClampToInt32(double v) {
    return static_cast<std::int32_t>(
        std::clamp(std::llround(v), static_cast<long long>(INT32_MIN), static_cast<long long>(INT32_MAX)));
}

} // namespace

void MotionModel::Advance(double seconds, const MotionSettings &settings) {
    if (state_ == kStateRunning)
        AdvanceMove(StepsIn(seconds, moveRpm_, settings.subdivision));
    else if (state_ == kStateHoming)
        AdvanceHoming(StepsIn(seconds, settings.homingRpm, settings.subdivision), settings);
}

void MotionModel::AdvanceMove(double steps) {
    const double goal = Mechanical(target_);
    const double remaining = goal - mech_;
    if (std::fabs(remaining) <= steps) {
        mech_ = goal;
        state_ = kStateIdle;
    } else {
        mech_ += remaining > 0 ? steps : -steps;
    }
    // The distance was taken before the move, so its sign still tells the direction after landing
    // on the goal. A limit overrides the idle state set above: with travel 1000000, a target of
    // 2000000 ends at the switch in the collision state.
    HitLimit(remaining);
}

bool MotionModel::HitLimit(double direction) {
    // A limit switch stops only a motion toward it: a move away from a switch it sits on goes ahead.
    if (direction > 0 && mech_ >= layout_.travel) {
        mech_ = layout_.travel;
        state_ = kStateTopCollision;
    } else if (direction < 0 && mech_ <= -layout_.travel) {
        mech_ = -layout_.travel;
        state_ = kStateBottomCollision;
    } else {
        return false;
    }
    homing_ = Homing::None;
    return true;
}

void MotionModel::AdvanceHoming(double steps, const MotionSettings &settings) {
    if (homing_ == Homing::Release) {
        const double left = std::max(0.0, static_cast<double>(settings.switchOffSteps) - homingTravel_);
        const double move = std::min(steps, left);
        mech_ += move;
        homingTravel_ += move;
        // Steps the release did not use carry on into the search below, so one long tick can cover
        // both phases.
        steps -= move;
        if (HitLimit(+1))
            return;
        if (mech_ > layout_.zeroSwitch) {
            homing_ = Homing::Search;
            homingTravel_ = 0;
        } else if (homingTravel_ >= settings.switchOffSteps) {
            state_ = kStateSwitchStuck;
            homing_ = Homing::None;
            return;
        } else {
            return;
        }
    }
    const double toSwitch = mech_ - layout_.zeroSwitch;
    const double allowed = std::max(0.0, static_cast<double>(settings.homingMaxSteps) - homingTravel_);
    // The switch must lie within both this tick's steps and what is left of the homing maximum.
    // From 0 with the switch at -1600, a tick of 1600 steps reaches it; the offset becomes -1600
    // and the reported position 0.
    if (toSwitch <= std::min(steps, allowed)) {
        mech_ = layout_.zeroSwitch;
        offset_ = mech_;
        target_ = 0;
        state_ = kStateIdle;
        homing_ = Homing::None;
        return;
    }
    const double move = std::min(steps, allowed);
    mech_ -= move;
    homingTravel_ += move;
    if (HitLimit(-1))
        return;
    if (homingTravel_ >= settings.homingMaxSteps) {
        state_ = kStateZeroNotFound;
        homing_ = Homing::None;
    }
}

void MotionModel::Home(const MotionSettings &settings) {
    state_ = kStateHoming;
    target_ = 0;
    homingTravel_ = 0;
    homing_ = mech_ <= layout_.zeroSwitch ? Homing::Release : Homing::Search;
    // With homingMaxSteps 0 a search ends here as not found, and with switchOffSteps 0 a release
    // ends as stuck.
    AdvanceHoming(0, settings);
}

void MotionModel::Stop() {
    homing_ = Homing::None;
    target_ = Position();
    state_ = kStateIdle;
}

void MotionModel::MoveTo(std::int32_t target) {
    homing_ = Homing::None;
    target_ = target;
    state_ = kStateRunning;
    AdvanceMove(0);
}

void MotionModel::MoveBy(std::int64_t steps) {
    // Added as doubles and clamped, so position 100 plus 2147483647 aims at 2147483647 instead of
    // wrapping to a negative target.
    MoveTo(ClampToInt32(static_cast<double>(Position()) + static_cast<double>(steps)));
}

void MotionModel::ForceState(std::uint16_t state) {
    homing_ = Homing::None;
    target_ = Position();
    state_ = state;
}

std::int32_t MotionModel::Position() const {
    return ClampToInt32(mech_ - offset_);
}

float MotionModel::TargetRpm(const MotionSettings &settings) const {
    return state_ == kStateHoming ? settings.homingRpm : moveRpm_;
}

} // namespace vexlor::sim
