// Helpers shared by the benchmarks that run the game over a sample game on the
// headless platform.
#pragma once

#include <functional>
#include <string>

#include "engine/app_base.h"

namespace benchkit {

// An application whose main runs the body given.
class CBodyApp : public CAppBase {
public:
    explicit CBodyApp(std::function<void()> body) : m_Body(std::move(body)) {}
    void Main() override { m_Body(); }

private:
    std::function<void()> m_Body;
};

// Writes the sample game afresh into "<temp>/<prefix><pid>" and returns that path.
std::string WriteSampleGameFolder(const std::string& prefix);

// Runs body inside an application with folder as the current folder, the
// blend tables built and the headless display and window system reset; a
// non-zero depth is the desktop's colour depth. The current folder is put back.
void RunInFolder(const std::string& folder, const std::function<void()>& body, int depth = 0);

}  // namespace benchkit
