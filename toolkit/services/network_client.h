#pragma once

// The process's one web client, which every web request of the application
// goes through, so that all of them share its connections: a
// QNetworkAccessManager that lives as long as the application object, with
// a disk cache in the user's cache location. A request that must always
// reach the server, or must not carry the client's cookies, says so in its
// attributes. Send requests through whenTlsReady() (tls_ready.h).
//
//     whenTlsReady(this, [this, request] { m_reply = networkClient().get(request); });

class QNetworkAccessManager;

namespace toolkit {

// Made at the first call; call it on the GUI thread only.
QNetworkAccessManager &networkClient();

} // namespace toolkit
