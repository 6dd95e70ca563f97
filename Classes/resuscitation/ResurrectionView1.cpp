#include "resuscitation/ResurrectionView1.h"

bool ResurrectionView1::init() { return initStandIn("Moonclinic : ResurrectionView1", 11, BackKey::Own); }
