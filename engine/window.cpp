/*
 * Announces that the window has finished loading to whatever listens for loadingCompleted.
 */
#include "engine/window.h"

namespace engine {

void Window::awakeFromNib()
{
    emit loadingCompleted();
}

} // namespace engine
