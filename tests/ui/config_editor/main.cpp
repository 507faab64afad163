#include "test_config_editor.h"

#include "RunTestObjects.h"

#include "ui/app/TConfiguratorApplication.h"

int main(int argc, char** argv)
{
    TConfiguratorApplication app(argc, argv);
    return runTestObjects<TestGeneralPage, TestUserInterfacePage, TestOccupancyPage, TestConfigurationPage>(argc, argv);
}

// The meta-objects of the test classes compile with this file, which has
// the precompiled Qt Test header, not in a translation unit of their own.
#include "moc_test_config_editor.cpp"
