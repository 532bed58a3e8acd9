/*
 * Runs an engine without a window, on a clock that moves only when RunFrames advances it. Each
 * step moves the clock, steps the engine, gives afterFrame its turn and may then draw. Size and
 * frame time live in options_, from which ResetEngine and MakeSurface rebuild their parts, so a
 * resize survives a new engine.
 */
#include "app/HeadlessSession.h"

#include <fstream>
#include <stdexcept>

#include "app/SceneDump.h"

namespace qv {

namespace {
// Headless runs tell the same date every time: 2026-01-01 09:00 local.
constexpr double HeadlessStartUnixSeconds = 1767258000.0;
}  // namespace

HeadlessSession::HeadlessSession(const HeadlessOptions& options)
    : options_(options), random_(options.seed), resources_(options.assetDir) {
    device_ = std::make_unique<RecordingDevice>(
        clock_, options.clock.value_or(
                    DateTime{TicksFromUnixSeconds(HeadlessStartUnixSeconds), DateTime::KindLocal}));
    // Engine and surface both take a pointer to the fonts, so these are made before the two calls
    // below.
    fonts_ = std::make_unique<TtfFonts>();
    ResetEngine();
    MakeSurface();
}

void HeadlessSession::MakeSurface() {
    surface_ = std::make_unique<HeadlessSurface>(
        options_.width, options_.height, fonts_.get(),
        [this](const std::string& path) { return resources_.PictureFile(path).string(); },
        [this](const std::string& message) { log_.Write("Renderer: " + message); });
}

void HeadlessSession::Resize(int width, int height) {
    // Stored first because MakeSurface reads the size from options_. The callback comes last, when
    // scene and surface already have the new size.
    options_.width = width;
    options_.height = height;
    engine_->scene.SetScreenSize(width, height);
    MakeSurface();
    if (onResized) onResized();
}

HeadlessSession::~HeadlessSession() = default;

void HeadlessSession::ResetEngine() {
    // Released explicitly so that the old engine is gone before the new one is built; assignment
    // alone would have both alive for a moment.
    engine_.reset();
    engine_ = std::make_unique<Engine>(clock_, random_, log_);
    engine_->scene.SetScreenSize(options_.width, options_.height);
    engine_->scene.text = fonts_.get();
}

void HeadlessSession::RunFrames(int n) {
    for (int i = 0; i < n; ++i) {
        // The clock moves before the step, so the frame sees its own time. At the default dt, 60
        // frames advance it by one second.
        clock_.Advance(options_.dt);
        engine_->Step(options_.dt);
        // This hook may replace the engine, so engine_ is read again below instead of being held
        // in a local reference.
        if (afterFrame) afterFrame();
        // Testing for 0 first also avoids a division by zero in the remainder. With drawEvery at
        // 3, frames whose number divides by 3 are drawn.
        if (options_.drawEvery > 0 && engine_->loop.Frame() % options_.drawEvery == 0) Draw();
    }
}

bool HeadlessSession::Draw() {
    renderer_.Build(engine_->scene, list_);
    return surface_->Draw(list_);
}

void HeadlessSession::Shot(const std::filesystem::path& png) {
    // Drawn here because frames may have run without drawing. A false result can be ignored: the
    // surface already shows this picture.
    Draw();
    surface_->SavePng(png);
}

void HeadlessSession::Dump(const std::filesystem::path& json) const {
    std::ofstream out(json, std::ios::binary);
    if (!out) throw std::runtime_error("cannot write " + json.string());
    // Without a state callback the content part is an empty object, so a bare session can be
    // dumped too.
    out << DumpScene(*engine_, state ? state() : nlohmann::json::object()).dump(2) << "\n";
}

void HeadlessSession::WriteLog(const std::filesystem::path& file) const {
    std::ofstream out(file, std::ios::binary);
    if (!out) throw std::runtime_error("cannot write " + file.string());
    for (const std::string& line : log_.lines) out << line << "\n";
}

}  // namespace qv
