// The main() of the widget test programs. The application object lives on
// main()'s stack, so it is gone before Qt's global objects are destroyed at
// exit (a static application object outlives the input devices' registry
// and crashes there once windows have been shown). Web requests stay on the
// loopback interface.

#include "tests/support/loopback_requests.h"

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    testing_support::keepRequestsOnLoopback();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
