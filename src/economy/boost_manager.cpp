/*
 * Hands out increasing tickets and erases them by value; a ticket removed twice is ignored the
 * second time.
 */
#include "economy/boost_manager.hpp"

#include <algorithm>

namespace Tollerby {

int32_t BoostManager::Add() {
    const int32_t ticket = index++;
    boosts.push_back(ticket);
    return ticket;
}

void BoostManager::Remove(int32_t i) {
    auto it = std::find(boosts.begin(), boosts.end(), i);
    if (it != boosts.end()) boosts.erase(it);
}

}  // namespace Tollerby
