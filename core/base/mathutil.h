// Table-driven arctangent and two small rule functions of the item and god screens.
#pragma once

void fatantable();
float fatan(float x);
float fident(float x);
int itemgemcost(int level);
int stepcost(int n, int cap);
