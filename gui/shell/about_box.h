// The About box of the desktop program: its name, this project's version and what it is.
#pragma once

class QWidget;

namespace zota {

// The program's version, as About and printed pages show it.
inline constexpr const char* kZotaVersion = "0.9.0";

// The box "ZOTAProAbout", modal; the front document gets the keyboard back after it.
void ShowAboutBox(QWidget* parent = nullptr);

}  // namespace zota
