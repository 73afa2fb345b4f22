#pragma once

// The first use of TLS in a process loads the TLS backend and OpenSSL and
// reads the system's TLS settings, which takes tens of milliseconds. Web
// clients make their requests through whenTlsReady(), so that this work runs
// once, on a worker thread, and never holds up a frame: it starts 200 ms
// after the first request, clear of the frames being built then.
//
//     toolkit::whenTlsReady(this, [this, request] { m_reply = client.get(request); });

#include <QObject>

#include <functional>

namespace toolkit {

// Runs action on the GUI thread once TLS is set up: at once when it already
// is, else when the worker has set it up (the first call starts it, a
// moment later). An
// action whose context has been destroyed by then is dropped. Call it on the
// GUI thread only.
void whenTlsReady(const QObject *context, std::function<void()> action);

} // namespace toolkit
