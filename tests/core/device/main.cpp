#include "test_device.h"

#include "RunTestObjects.h"

#include <QGuiApplication>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    return runTestObjects<TestBLcomms, TestDiscovery, TestDeviceOperations, TestFirmwareOperations, TestDeviceResults>(
        argc, argv);
}

// The meta-objects of the test classes compile with this file, which has
// the precompiled Qt Test header, not in a translation unit of their own.
#include "moc_test_device.cpp"
