// Healing: once a turn every living unit gains experience and heals, or its
// disease goes on.
#pragma once

void hallelujah();
// Heals one living unit 0..highest, or lets its disease progress; then its
// kind's recuperation, a bless mark, and the return to its first shape.
void unitheal(int unr);
