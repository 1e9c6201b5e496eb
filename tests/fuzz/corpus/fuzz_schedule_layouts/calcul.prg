%%Calcul consigne
T_CONSIGNE	1	T_EXT	+	2
P_DEBIT	3	12	*	P_COEF
X_RAZ	2	0		
