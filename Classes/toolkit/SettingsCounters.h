#pragma once
#include <string>

// Integer counters in the settings store; every change is flushed.

/// Adds 1 to the integer setting `key` (0 when absent); it stops at the largest int.
void IncrementItem(const std::string& key);
/// Takes 1 from the integer setting `key` (0 when absent); it stops at the smallest int.
void DecrementItem(const std::string& key);
/// The integer setting `key`, 0 when absent.
int GetValueForKey(const std::string& key);
