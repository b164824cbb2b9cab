#pragma once

// The names a desktop knows the program by, for the program and its help
// viewer alike. The window class is "Wekkary" (instance, by convention, the
// command's name), and the desktop entry's id is "wekkary", which is also the
// Wayland app id: shells find the program's name and icon from either, with
// or without the entry installed, and group the help window with the program.
inline constexpr char kProgramClass[] = "Wekkary";
inline constexpr char kDesktopFileId[] = "wekkary";

// Gives the toolkit both names: the application name, from which Qt takes the
// X window class, and the desktop file name. Before the first window.
void NameTheProgram();
