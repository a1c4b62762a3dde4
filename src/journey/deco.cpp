/*
 * Hands a dying piece to its spawner, or to the base class when it has none.
 */
#include "journey/deco.hpp"

#include "journey/deco_spawner.hpp"

namespace Tollerby {

void Deco::Die() {
    if (DecoSpawner* s = spawner.get()) {
        s->Died(*this);
        return;
    }
    RecyclerAttached::Die();
}

}  // namespace Tollerby
