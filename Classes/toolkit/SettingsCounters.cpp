/*
 * Keeps whole-number counters in the settings store by reading, changing and writing back, with a
 * flush after each change.
 */
#include "toolkit/SettingsCounters.h"

#include <climits>

#include "io/UserDefault.h"

using namespace engine;

void IncrementItem(const std::string& key) {
    UserDefault* store = UserDefault::getInstance();
    int value = store->getIntegerForKey(key);
    // Signed overflow is undefined in C++, so INT_MAX is written back unchanged, while 4 becomes
    // 5.
    store->setIntegerForKey(key, value == INT_MAX ? value : value + 1);
    store->flush();
}

void DecrementItem(const std::string& key) {
    UserDefault* store = UserDefault::getInstance();
    int value = store->getIntegerForKey(key);
    store->setIntegerForKey(key, value == INT_MIN ? value : value - 1);
    store->flush();
}

int GetValueForKey(const std::string& key) { return UserDefault::getInstance()->getIntegerForKey(key); }
