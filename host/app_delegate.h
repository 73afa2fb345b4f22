#pragma once

#include "engine/application_delegate.h"

// The application's delegate: the application ends when its last window closes.
class AppDelegate : public engine::ApplicationDelegate
{
    Q_OBJECT
public:
    using engine::ApplicationDelegate::ApplicationDelegate;

    bool applicationShouldTerminateAfterLastWindowClosed(QApplication *sender) override;
};
