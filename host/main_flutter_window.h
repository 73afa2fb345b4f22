#pragma once

#include "engine/window.h"

// The application's main window, made by the main interface file. When it
// has been loaded it puts the engine's view in as its content, keeping the
// frame that the interface file gave it, and registers the native plug-ins.
class MainFlutterWindow : public engine::Window
{
    Q_OBJECT
public:
    using engine::Window::Window;

    void awakeFromNib() override;
};
