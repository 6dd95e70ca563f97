#pragma once

/// The library's init entry, called once by the host glue when the library loads: logs its
/// name under the Android tag "main" and creates the one application object (a later call
/// keeps the existing one).
void moonclinic_library_init(void* hostEnv);
