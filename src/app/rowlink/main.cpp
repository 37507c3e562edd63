/*
 * Starts the Rowlink program, handing its arguments to RunRowlink.
 */
#include "rowlink/ui/RowlinkProgram.h"

int main(int argc, char* argv[])
{
    return RunRowlink(argc, argv);
}
