Démarrage pompes
P_POMPE1	1
V_VANNE3	0

T_CONSIGNE	21,5
