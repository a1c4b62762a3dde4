#include "building/walk.hpp"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <numbers>

#include "building/station.hpp"
#include "building/walking_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"

namespace Tollerby::Systems {

namespace {

// A landing with nothing left to animate goes straight into the next pass; this many passes in
// one frame mean something keeps landing the unit in place, so it waits a frame instead.
constexpr int kMaxPassesPerFrame = 8;

// Turns the unit standing at `p` to face `target` at its own height. Walking straight keeps
// the facing, and an unchanged facing is left alone: a turn re-dirties the whole subtree of the
// unit.
void FaceTowards(engine::Transform& t, const glm::vec3& p, const glm::vec3& target) {
    const glm::vec3 to(target.x - p.x, 0.0f, target.z - p.z);
    const float length = glm::length(to);
    if (length < 1e-6f) return;
    if (glm::dot(t.forward(), to / length) > 0.999999f) return;
    t.LookAt(glm::vec3(target.x, p.y, target.z));
}

}  // namespace

// ---- WalkTarget -----------------------------------------------------------------------------

WalkTarget WalkTarget::At(const glm::vec3& point) {
    WalkTarget t;
    t.kind_ = Kind::Fixed;
    t.point_ = point;
    return t;
}

WalkTarget WalkTarget::Following(engine::SceneObject& object) {
    WalkTarget t;
    t.kind_ = Kind::Follow;
    t.follow_.Reset(&object);
    t.point_ = object.transform().position();
    return t;
}

WalkTarget WalkTarget::Computed(std::function<glm::vec3()> point) {
    WalkTarget t;
    t.kind_ = Kind::Function;
    t.function_ = std::move(point);
    return t;
}

glm::vec3 WalkTarget::Position() {
    switch (kind_) {
        case Kind::Fixed:
            break;
        case Kind::Follow:
            if (engine::SceneObject* o = follow_.get()) point_ = o->transform().position();
            break;
        case Kind::Function:
            if (function_) point_ = function_();
            break;
    }
    return point_;
}

// ---- WalkSurface ----------------------------------------------------------------------------

WalkSurface WalkSurface::Of(Station* station) {
    WalkSurface s;
    s.station_.Reset(station);
    return s;
}

WalkSurface WalkSurface::Custom(std::function<float(const glm::vec3&)> height) {
    WalkSurface s;
    s.height_ = std::move(height);
    return s;
}

const Station* WalkSurface::station() const {
    return station_.get();
}

float WalkSurface::Height(const glm::vec3& p) const {
    if (height_) return height_(p);
    const Station* s = station_.get();
    return s ? s->RaycastGround(p) : 0.0f;
}

// ---- Walk -----------------------------------------------------------------------------------

Walk::Walk(WalkingObject& unit, WalkSurface surface, WalkTarget dest)
    : unit_(&unit),
      transform_(&unit.transform()),
      time_(&unit.world().time()),
      surface_(std::move(surface)),
      dest_(std::move(dest)),
      src_(unit.transform().position()) {}

float Walk::Ground(const Station* station, const glm::vec3& p) const {
    // The station's columns are read directly: the walk asks several times a pass.
    return station ? station->RaycastGround(p) : surface_.Height(p);
}

bool Walk::Advance() {
    WalkingObject* unit = unit_.get();
    if (!unit || phase_ == Phase::Ended) return false;
    if (phase_ == Phase::Abandoning) {
        // The stopped unit has waited its one frame; the caller goes on with its next step.
        phase_ = Phase::Ended;
        return false;
    }
    engine::Transform& t = *transform_;
    if (phase_ == Phase::Jumping) {
        jumpTime_ += time_->deltaTime * unit->LocalSpeedFactor();
        if (jumpTime_ <= jumpDuration_) {
            const float s = jumpTime_ / jumpDuration_;
            t.SetPosition(glm::mix(jumpStart_, jumpEnd_, s) +
                          glm::vec3(0.0f, jumpHeight_ * std::sin(std::numbers::pi_v<float> * s), 0.0f));
            return true;
        }
        t.SetPosition(jumpEnd_);
        phase_ = Phase::Passes;  // landed: the next pass starts in this same frame
    }
    const bool wait = RunPasses(*unit);
    if (!wait && phase_ != Phase::Abandoning) phase_ = Phase::Ended;
    return wait;
}

bool Walk::RunPasses(WalkingObject& unit) {
    engine::Transform& t = *transform_;
    // Resolved once per frame: the station cannot go away in the middle of a pass.
    const Station* station = surface_.station();
    for (int pass = 0; pass < kMaxPassesPerFrame; ++pass) {
        const glm::vec3 d = dest_.Position();
        const glm::vec3 position = t.position();
        if (WalkingObject::IsNearEnough(position, d)) return false;

        if (WalkingObject::IsOverDest(src_, d, position)) {
            t.SetPosition(glm::vec3(d.x, Ground(station, d), d.z));
            return false;
        }
        if (unit.Stopped()) {
            phase_ = Phase::Abandoning;
            return true;
        }

        glm::vec3 h = d - position;
        h.y = 0.0f;
        const float length = glm::length(h);  // at least 1.1: the unit is not near enough
        const glm::vec3 dir = h / length;

        const float y0 = firstPass_ ? Ground(station, position) : position.y;
        firstPass_ = false;
        const float j = std::clamp(unit.jumpPredictDistance, 0.0f, length - 1.0f);
        const float f = std::clamp(unit.fallDistance, 0.0f, j);

        const glm::vec3 base(position.x, y0, position.z);
        const glm::vec3 probeA = base + dir * j;
        const float gA = Ground(station, probeA);

        const bool stepUp = gA - y0 > kJumpStep;
        // The nearer probe only confirms a drop the far one found: on the flat it is not asked.
        const bool stepDown = gA - y0 < -kJumpStep && Ground(station, base + dir * f) - y0 < -kJumpStep;
        if (stepUp || stepDown) {
            const glm::vec3 landing(probeA.x, gA, probeA.z);
            FaceTowards(t, position, landing);
            jumpStart_ = position;
            jumpEnd_ = landing;
            jumpDuration_ = 2.0f * j / unit.speed;
            jumpHeight_ = std::max(std::fabs(gA - position.y) * 0.5f, 1.0f);
            jumpTime_ = 0.0f;
            if (!(jumpDuration_ > 0.0f)) {
                // Nothing to animate (no probe distance): land at once and go on.
                t.SetPosition(landing);
                continue;
            }
            phase_ = Phase::Jumping;
            t.SetPosition(jumpStart_);  // the arc's first frame: t = 0
            return true;
        }

        glm::vec3 step = base + dir * (time_->deltaTime * unit.speed * unit.LocalSpeedFactor());
        if (WalkingObject::IsOverDest(src_, d, step)) step = d;
        const glm::vec3 placed(step.x, Ground(station, step), step.z);
        t.SetPosition(placed);
        FaceTowards(t, t.position(), glm::vec3(d.x, placed.y, d.z));
        return true;
    }
    return true;
}

// ---- LocalWait ------------------------------------------------------------------------------

LocalWait::LocalWait(WalkingObject& unit, float time, bool reportProgress)
    : unit_(&unit), clock_(&unit.world().time()), time_(time), reportProgress_(reportProgress) {}

bool LocalWait::Advance() {
    WalkingObject* unit = unit_.get();
    if (!unit) return false;
    if (!started_) {
        started_ = true;
        if (reportProgress_) unit->progress = 0.0f;
    } else {
        elapsed_ += clock_->deltaTime * unit->LocalSpeedFactor();
        if (reportProgress_ && time_ > 0.0f) unit->progress = elapsed_ / time_;
    }
    if (elapsed_ > time_) {
        if (reportProgress_) unit->progress = 1.0f;
        return false;
    }
    return true;
}

}  // namespace Tollerby::Systems
