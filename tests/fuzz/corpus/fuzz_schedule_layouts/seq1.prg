$$Séquence matin
DÉMARRAGE POMPES	pumpst.prg
CALCUL CONSIGNE	calcul.prg
