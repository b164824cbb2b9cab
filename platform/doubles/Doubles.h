#pragma once
// Recording test doubles of the platform services; each double has its own header here.
