#pragma once

// Keeps a program's web requests on this machine. Requests for a loopback
// host go straight to it; requests for any other host (the maker's server,
// whose address is fixed when the application is built) go through a proxy
// on the loopback interface that answers 404, so that the host is neither
// looked up nor reached. Programs that run the real main page call it once
// their application object exists.

namespace testing_support {

void keepRequestsOnLoopback();

} // namespace testing_support
