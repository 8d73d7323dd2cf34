// Everything the start and end of the program need, for the files that use several of them.
#pragma once

#include "core/cleanup.h"
#include "core/console_close.h"
#include "core/instance_lock.h"
#include "core/program_version.h"
#include "core/shell_open.h"
#include "core/temporary_file_guard.h"
