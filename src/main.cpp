/*
 * Starts the application and returns GlimpletApp::run's result as the exit code.
 */
#include "app/shell/GlimpletApp.h"

int main(int argc, char** argv)
{
    return glimplet::GlimpletApp::run(argc, argv);
}
