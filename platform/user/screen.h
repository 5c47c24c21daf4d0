// The screen that the session plays: VGA, 640 by 480 pixels, as the programs lay themselves out.
#pragma once

namespace plat {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

}  // namespace plat
