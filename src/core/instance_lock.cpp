#include "core/instance_lock.h"

#include "core/cleanup.h"
#include "platform/single_instance.h"

int EnsureSingleInstance(const std::string& name) {
  int handle = AcquireInstanceLock(name);
  if (handle < 0) EndProcess();
  return handle;
}

int ReleaseSingleInstance(int handle) {
  ReleaseInstanceLock(handle);
  return 0;
}
